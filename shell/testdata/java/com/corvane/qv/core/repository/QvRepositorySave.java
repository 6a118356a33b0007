package com.corvane.qv.core.repository;

/** Stand-in: main returns while a non-daemon thread keeps working. */
public final class QvRepositorySave {
    public static void main(String[] args) {
        Thread worker = new Thread(() -> {
            try {
                Thread.sleep(1500);
            } catch (InterruptedException e) {
                return;
            }
            System.out.println("worker finished");
            System.out.flush();
        });
        worker.start();
        System.out.println("main returned");
        System.out.flush();
    }
}
