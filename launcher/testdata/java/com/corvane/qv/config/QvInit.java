package com.corvane.qv.config;

import com.corvane.qv.testing.Echo;

/** Stand-in: reports what it received. */
public final class QvInit {
    public static void main(String[] args) throws Exception {
        Echo.report("QvInit", args);
    }
}
