package com.corvane.qv.gui.debug_gui;

import com.corvane.qv.testing.Echo;

/** Stand-in: reports what it received. */
public final class QvDebugMain {
    public static void main(String[] args) throws Exception {
        Echo.report("QvDebugMain", args);
    }
}
