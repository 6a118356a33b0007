package com.corvane.qv.cli;

import com.corvane.qv.testing.Echo;

/** Stand-in: reports what it received. */
public final class QvCommandDispatcher {
    public static void main(String[] args) throws Exception {
        Echo.report("QvCommandDispatcher", args);
    }
}
