package com.corvane.qv.config;

/** Stand-in: its main fails with an exception. */
public final class QvRC {
    public static void main(String[] args) {
        throw new IllegalStateException("stand-in failure");
    }
}
