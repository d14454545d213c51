package com.quorvin.mirabelt;

import com.quorvin.engine.DesktopHost;

/** An activity whose methods are missing or have other signatures; no engine activity above it. */
public class HostActivity {
    private static final String CLASS = "com/quorvin/mirabelt/HostActivity";
    private static final HostActivity instance = new HostActivity();

    // showMore is missing.

    public static void hideMore() {
        DesktopHost.call(CLASS, "hideMore", null);
    }

    public static HostActivity mainScreenTrue(String why) {
        DesktopHost.call(CLASS, "mainScreenTrue", null, why);
        return instance;
    }

    public HostActivity mainScreenFalse() {
        DesktopHost.call(CLASS, "mainScreenFalse", null);
        return this;
    }

    public static void call_multilang(int id) {
        DesktopHost.call(CLASS, "call_multilang", null, Integer.toString(id));
    }

    public static HostActivity getInstance() {
        DesktopHost.call(CLASS, "getInstance", null);
        return instance;
    }
}
