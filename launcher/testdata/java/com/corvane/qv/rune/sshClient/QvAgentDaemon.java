package com.corvane.qv.rune.sshClient;

import com.corvane.qv.testing.Echo;

/** Stand-in: main returns while a non-daemon thread keeps the daemon alive. */
public final class QvAgentDaemon {
    public static void main(String[] args) throws Exception {
        Echo.startWorker("QvAgentDaemon");
        Echo.report("QvAgentDaemon", args);
    }
}
