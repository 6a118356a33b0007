package com.corvane.qv.testing;

import java.io.File;
import java.io.FileOutputStream;
import java.io.IOException;

/** Reports what a stand-in command class received from the launcher. */
public final class Echo {
    private Echo() {}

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
     * Prints the arguments, the system properties named in STANDIN_PROPS (comma-separated)
     * and, when STANDIN_CREATE_FILE names a file, creates it.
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
        String create = System.getenv("STANDIN_CREATE_FILE");
        if (create != null && !create.isEmpty()) {
            try (FileOutputStream file = new FileOutputStream(new File(create))) {
                file.write("made by Java\n".getBytes("US-ASCII"));
            }
        }
    }
}
