package com.corvane.qv.utilities.version;

import com.corvane.qv.testing.Echo;

/** Stand-in: reports what it received. */
public final class QvVersion {
    public static void main(String[] args) throws Exception {
        Echo.report("QvVersion", args);
    }
}
