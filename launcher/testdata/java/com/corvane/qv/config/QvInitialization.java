package com.corvane.qv.config;

/** Stand-in: a class whose main is not static. */
public final class QvInitialization {
    public void main(String[] args) {
        System.out.println("never called");
    }
}
