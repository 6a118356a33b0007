package com.corvane.qv.utilities.authenticate;

/** Stand-in without the key-loading method. */
public final class QvAuthenticate {
    public static void setKeys(String unexpected) {}
}
