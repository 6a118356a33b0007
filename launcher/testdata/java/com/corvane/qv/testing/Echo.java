package com.corvane.qv.testing;

import java.io.File;
import java.io.FileOutputStream;
import java.io.IOException;

/** Reports what a stand-in command class received from the launcher. */
public final class Echo {
    private Echo() {}

    /** Starts a non-daemon thread that prints a line after a while. */
    public static void startWorker(String who) {
        Thread worker = new Thread(() -> {
            try {
                Thread.sleep(1500);
            } catch (InterruptedException e) {
                return;
            }
            System.out.println(who + " worker finished");
            System.out.flush();
        });
        worker.start();
    }

    /** Non-ASCII and control characters as backslash-u escapes, so the report is plain ASCII. */
    static String escape(String s) {
        StringBuilder out = new StringBuilder();
        for (char c : s.toCharArray()) {
            if (c < 0x20 || c > 0x7e) {
                out.append(String.format("\\u%04x", (int) c));
            } else {
                out.append(c);
            }
        }
        return out.toString();
    }

    /**
     * Prints the arguments and the system properties named in STANDIN_PROPS
     * (comma-separated). Further environment variables ask for more:
     * STANDIN_CREATE_FILE creates the file it names; STANDIN_READ_STDIN reports what standard
     * input holds; STANDIN_STDERR writes a line to standard error; STANDIN_THROW makes main
     * fail with an exception.
     */
    public static void report(String who, String[] args) throws IOException {
        StringBuilder out = new StringBuilder();
        out.append(who).append(" received ").append(args.length).append(" argument(s)\n");
        for (int i = 0; i < args.length; i++) {
            out.append("arg[").append(i).append("]=").append(escape(args[i])).append('\n');
        }
        String props = System.getenv("STANDIN_PROPS");
        if (props != null && !props.isEmpty()) {
            for (String name : props.split(",")) {
                String value = System.getProperty(name);
                out.append("property ").append(name).append('=')
                   .append(value == null ? "<unset>" : escape(value)).append('\n');
            }
        }
        System.out.print(out);
        System.out.flush();
        if (System.getenv("STANDIN_READ_STDIN") != null) {
            String input;
            try {
                input = "'" + escape(new String(System.in.readAllBytes(), "UTF-8")) + "'";
            } catch (IOException e) {
                input = "error " + e.getMessage();
            }
            System.out.println("stdin: " + input);
        }
        if (System.getenv("STANDIN_STDERR") != null) {
            System.err.println(who + " writes to standard error");
        }
        if (System.getenv("STANDIN_THROW") != null) {
            throw new IllegalStateException(who + " failed");
        }
        String create = System.getenv("STANDIN_CREATE_FILE");
        if (create != null && !create.isEmpty()) {
            try (FileOutputStream file = new FileOutputStream(new File(create))) {
                file.write("made by Java\n".getBytes("US-ASCII"));
            }
        }
    }
}
