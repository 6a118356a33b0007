package org.jboss;

import com.corvane.qv.testing.Echo;

/** Stand-in: reports what it received. */
public final class Main {
    public static void main(String[] args) throws Exception {
        Echo.report("Main", args);
    }
}
