package com.quorvin.mirabelt;

import com.quorvin.engine.DesktopHost;

/** A service class whose methods are missing or have other signatures. */
public class AndroidJNI {
    private static final String CLASS = "com/quorvin/mirabelt/AndroidJNI";

    public static String SaveImageAndroidJNI(String name) {
        DesktopHost.call(CLASS, "SaveImageAndroidJNI", null, name);
        return name;
    }

    public static Object availableOnGooglePlay(String ids) {
        DesktopHost.call(CLASS, "availableOnGooglePlay", "1", ids);
        return "1";
    }

    public static void RedirectToStore(String id, String page) {
        DesktopHost.call(CLASS, "RedirectToStore", null, id, page);
    }
}
