package com.quorvin.engine;

import java.io.IOException;
import java.lang.reflect.InvocationTargetException;
import java.lang.reflect.Method;
import java.lang.reflect.Modifier;
import java.nio.charset.StandardCharsets;
import java.nio.file.Files;
import java.nio.file.NoSuchFileException;
import java.nio.file.Paths;
import java.util.ArrayList;
import java.util.HashMap;
import java.util.List;
import java.util.Map;

/**
 * What the host's classes share on a desktop: each call is recorded and
 * printed on standard output, answers set by the program come ahead of the
 * host's own, the live check reads its file, and reports come later from
 * threads of the host's own. The native program reaches it through its
 * bridge; its settings are system properties:
 *   host.dataDir      the app's writable folder
 *   host.liveFile     the live check's file (a JSON object from store id to value)
 *   host.reportDelay  seconds before a report (a share done); empty: none
 */
public final class DesktopHost {
    private static final List<String> calls = new ArrayList<>();
    private static final Map<String, String> answers = new HashMap<>();
    private static final List<Thread> reports = new ArrayList<>();

    private DesktopHost() {}

    /** Records and prints one call, with its answer when it has one (else null). */
    public static void call(String classPath, String method, String answer, String... args) {
        StringBuilder line = new StringBuilder(classPath).append('.').append(method).append('(');
        for (int i = 0; i < args.length; ++i) line.append(i > 0 ? ", " : "").append(quoted(args[i]));
        line.append(')');
        if (answer != null) line.append(" -> ").append(quoted(answer));
        synchronized (DesktopHost.class) {
            calls.add(line.toString());
        }
        print("host: " + line);
    }

    public static void print(String line) {
        System.out.println(line);
        System.out.flush();
    }

    /** The calls recorded since the last reset, one a line. */
    public static synchronized String calls() {
        return String.join("\n", calls);
    }

    /** Forgets calls and answers; pending reports are dropped. */
    public static void reset() {
        shutdown();
        synchronized (DesktopHost.class) {
            calls.clear();
            answers.clear();
        }
    }

    public static synchronized void setAnswer(String method, String text) {
        answers.put(method, text);
    }

    /** The answer the program set for this method, or null. */
    public static synchronized String answerFor(String method) {
        return answers.get(method);
    }

    public static void setProperty(String key, String value) {
        System.setProperty(key, value);
    }

    public static String writablePath(String name) {
        return System.getProperty("host.dataDir", ".") + "/" + name;
    }

    /**
     * The live check of store ids joined with ':': one field per id, joined
     * with ':'. Ids the live file does not name, or all of them when the file
     * is missing or unreadable, are live: "1".
     */
    public static String liveAnswer(String ids) {
        Map<String, Object> table = readLiveFile(System.getProperty("host.liveFile", ""));
        StringBuilder answer = new StringBuilder();
        String[] list = ids.isEmpty() ? new String[0] : ids.split(":", -1);
        for (int i = 0; i < list.length; ++i) {
            Object v = table.get(list[i]);
            String field = "1";
            if (v instanceof String) field = (String) v;
            else if (v instanceof Boolean) field = ((Boolean) v) ? "1" : "0";
            else if (v instanceof Long) field = v.toString();
            answer.append(i > 0 ? ":" : "").append(field);
        }
        return answer.toString();
    }

    /** Runs report on a thread of its own after host.reportDelay seconds. */
    public static void reportLater(Runnable report) {
        double delay;
        try {
            delay = Double.parseDouble(System.getProperty("host.reportDelay", ""));
        } catch (NumberFormatException e) {
            return;
        }
        if (!(delay >= 0)) return;
        long millis = Math.round(delay * 1000);
        Thread t = new Thread(() -> {
            try {
                Thread.sleep(millis);
            } catch (InterruptedException e) {
                return;
            }
            report.run();
        }, "host-report");
        t.setDaemon(true);
        synchronized (DesktopHost.class) {
            reports.removeIf(r -> !r.isAlive());
            reports.add(t);
        }
        t.start();
    }

    /** Drops the reports not yet made and waits for those being made. */
    public static void shutdown() {
        List<Thread> pending;
        synchronized (DesktopHost.class) {
            pending = new ArrayList<>(reports);
            reports.clear();
        }
        for (Thread t : pending) t.interrupt();
        for (Thread t : pending) joinQuietly(t);
    }

    /** Calls the static native method name of className on this thread. */
    public static boolean deliver(String className, String name, String arg) {
        return deliver(className, name, arg, false);
    }

    /** The same from a new thread of the host's, once that thread is done. */
    public static boolean deliverFromOwnThread(String className, String name, String arg) {
        return deliver(className, name, arg, true);
    }

    private static boolean deliver(String className, String name, String arg, boolean ownThread) {
        Method method;
        Object[] args;
        try {
            Class<?> c = Class.forName(className);
            method = nativeMethod(c, name, String.class);
            args = new Object[] {arg};
            if (method == null) {
                method = nativeMethod(c, name);
                args = new Object[0];
            }
        } catch (ClassNotFoundException | LinkageError e) {
            System.err.println("host: no class " + className + ": " + e);
            return false;
        }
        if (method == null) return false;
        final Method m = method;
        final Object[] a = args;
        final boolean[] done = {false};
        Runnable call = () -> {
            try {
                m.invoke(null, a);
                done[0] = true;
            } catch (InvocationTargetException e) {
                System.err.println("host: " + className + "." + name + " failed: " + e.getCause());
            } catch (IllegalAccessException e) {
                System.err.println("host: " + className + "." + name + " cannot be called: " + e);
            }
        };
        if (!ownThread) {
            call.run();
            return done[0];
        }
        Thread t = new Thread(call, "host-callback");
        t.start();
        joinQuietly(t);
        return done[0];
    }

    private static Method nativeMethod(Class<?> c, String name, Class<?>... params) {
        try {
            Method m = c.getDeclaredMethod(name, params);
            int mod = m.getModifiers();
            return Modifier.isStatic(mod) && Modifier.isNative(mod) && m.getReturnType() == void.class ? m : null;
        } catch (NoSuchMethodException e) {
            return null;
        }
    }

    private static void joinQuietly(Thread t) {
        boolean interrupted = false;
        while (true) {
            try {
                t.join();
                break;
            } catch (InterruptedException e) {
                interrupted = true;
            }
        }
        if (interrupted) Thread.currentThread().interrupt();
    }

    private static String quoted(String s) {
        return "\"" + s + "\"";
    }

    private static Map<String, Object> readLiveFile(String path) {
        if (path.isEmpty()) return new HashMap<>();
        String text;
        try {
            text = new String(Files.readAllBytes(Paths.get(path)), StandardCharsets.UTF_8);
        } catch (NoSuchFileException e) {
            return new HashMap<>();
        } catch (IOException e) {
            System.err.println("desktop host: cannot read " + path + ": " + e);
            return new HashMap<>();
        }
        Object parsed = new Json(text).document();
        if (parsed instanceof Map) {
            @SuppressWarnings("unchecked")
            Map<String, Object> table = (Map<String, Object>) parsed;
            return table;
        }
        System.err.println("desktop host: " + path + " is not a JSON object of store ids; every app counts as live");
        return new HashMap<>();
    }

    /**
     * A small reader of JSON documents: objects as maps, arrays as lists,
     * whole numbers as Long, other numbers as Double. null for a document
     * that does not parse.
     */
    private static final class Json {
        private final String s;
        private int i;

        Json(String s) {
            this.s = s;
        }

        Object document() {
            try {
                Object v = value();
                space();
                return i == s.length() ? v : null;
            } catch (IllegalArgumentException | IndexOutOfBoundsException e) {
                return null;
            }
        }

        private void space() {
            while (i < s.length() && " \t\r\n".indexOf(s.charAt(i)) >= 0) ++i;
        }

        private void expect(char c) {
            space();
            if (s.charAt(i++) != c) throw new IllegalArgumentException("expected " + c);
        }

        private Object value() {
            space();
            char c = s.charAt(i);
            if (c == '{') {
                Map<String, Object> map = new HashMap<>();
                ++i;
                space();
                if (s.charAt(i) == '}') {
                    ++i;
                    return map;
                }
                do {
                    space();
                    if (s.charAt(i) != '"') throw new IllegalArgumentException("key");
                    String key = string();
                    expect(':');
                    map.put(key, value());
                    space();
                } while (s.charAt(i++) == ',');
                if (s.charAt(i - 1) != '}') throw new IllegalArgumentException("object");
                return map;
            }
            if (c == '[') {
                List<Object> list = new ArrayList<>();
                ++i;
                space();
                if (s.charAt(i) == ']') {
                    ++i;
                    return list;
                }
                do {
                    list.add(value());
                    space();
                } while (s.charAt(i++) == ',');
                if (s.charAt(i - 1) != ']') throw new IllegalArgumentException("array");
                return list;
            }
            if (c == '"') return string();
            for (String word : new String[] {"true", "false", "null"}) {
                if (s.startsWith(word, i)) {
                    i += word.length();
                    return word.equals("null") ? null : Boolean.valueOf(word.equals("true"));
                }
            }
            return number();
        }

        private String string() {
            StringBuilder out = new StringBuilder();
            ++i;  // the opening quote
            while (true) {
                char c = s.charAt(i++);
                if (c == '"') return out.toString();
                if (c < 0x20) throw new IllegalArgumentException("control character");
                if (c != '\\') {
                    out.append(c);
                    continue;
                }
                char e = s.charAt(i++);
                switch (e) {
                    case 'n': out.append('\n'); break;
                    case 't': out.append('\t'); break;
                    case 'r': out.append('\r'); break;
                    case 'b': out.append('\b'); break;
                    case 'f': out.append('\f'); break;
                    case 'u':
                        out.append((char) Integer.parseInt(s.substring(i, i + 4), 16));
                        i += 4;
                        break;
                    case '"': case '\\': case '/': out.append(e); break;
                    default: throw new IllegalArgumentException("escape");
                }
            }
        }

        private Object number() {
            int start = i;
            while (i < s.length() && "+-0123456789.eE".indexOf(s.charAt(i)) >= 0) ++i;
            String n = s.substring(start, i);
            if (n.isEmpty()) throw new IllegalArgumentException("value");
            try {
                return Long.valueOf(n);
            } catch (NumberFormatException e) {
                return Double.valueOf(n);  // throws for what is no number at all
            }
        }
    }
}
