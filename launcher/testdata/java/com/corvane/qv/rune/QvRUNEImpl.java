package com.corvane.qv.rune;

import com.corvane.qv.testing.Echo;

/** Stand-in: reports what it received. */
public final class QvRUNEImpl {
    public static void main(String[] args) throws Exception {
        Echo.report("QvRUNEImpl", args);
    }
}
