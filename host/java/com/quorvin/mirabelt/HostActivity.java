package com.quorvin.mirabelt;

import com.quorvin.engine.DesktopHost;
import com.quorvin.engine.EngineActivity;

/** The app's activity: the promotion button and the home-screen pop-up. */
public class HostActivity extends EngineActivity {
    private static final String CLASS = "com/quorvin/mirabelt/HostActivity";
    private static final HostActivity instance = new HostActivity();

    public static HostActivity showMore() {
        DesktopHost.call(CLASS, "showMore", null);
        return instance;
    }

    public static HostActivity hideMore() {
        DesktopHost.call(CLASS, "hideMore", null);
        return instance;
    }

    public static HostActivity mainScreenTrue() {
        DesktopHost.call(CLASS, "mainScreenTrue", null);
        return instance;
    }

    public static HostActivity mainScreenFalse() {
        DesktopHost.call(CLASS, "mainScreenFalse", null);
        return instance;
    }

    public static HostActivity getInstance() {
        DesktopHost.call(CLASS, "getInstance", null);
        return instance;
    }

    /** The app's language id, in decimal, for the host's own views. */
    public static void call_multilang(String id) {
        DesktopHost.call(CLASS, "call_multilang", null, id);
    }
}
