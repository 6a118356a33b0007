package com.corvane.qv.utilities.authenticate;

/** Stand-in: tells that the launcher loaded the keys. */
public final class QvAuthenticate {
    public static void setKeys() {
        System.out.println("QvAuthenticate.setKeys() called");
        System.out.flush();
    }
}
