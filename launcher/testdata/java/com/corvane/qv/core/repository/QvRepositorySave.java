package com.corvane.qv.core.repository;

import com.corvane.qv.testing.Echo;

/** Stand-in: main returns while a non-daemon thread keeps working. */
public final class QvRepositorySave {
    public static void main(String[] args) {
        Echo.startWorker("QvRepositorySave");
        System.out.println("main returned");
        System.out.flush();
    }
}
