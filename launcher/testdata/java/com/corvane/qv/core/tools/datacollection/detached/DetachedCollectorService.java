package com.corvane.qv.core.tools.datacollection.detached;

import com.corvane.qv.testing.Echo;

/** Stand-in: reports what it received. */
public final class DetachedCollectorService {
    public static void main(String[] args) throws Exception {
        Echo.report("DetachedCollectorService", args);
    }
}
