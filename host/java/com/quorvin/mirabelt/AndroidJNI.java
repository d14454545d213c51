package com.quorvin.mirabelt;

import com.quorvin.engine.DesktopHost;

/** The store and share services for the app, and the app's native callbacks. */
public class AndroidJNI {
    private static final String CLASS = "com/quorvin/mirabelt/AndroidJNI";
    private static final String STORE_PAGE = "https://play.google.com/store/apps/details?id=";

    static {
        try {
            System.loadLibrary("mirabelt");
        } catch (UnsatisfiedLinkError e) {
            System.err.println("host: the app's native methods are not in this program: " + e.getMessage());
        }
    }

    public static native void ScaleMyView(String text);
    public static native void isAdColonyAdAvailable();
    public static native void AdColonyVideoShown();
    public static native void saveShareCallback();

    /** Offers the picture in the app's writable folder; reports the share done later. */
    public static void SaveImageAndroidJNI(String name) {
        DesktopHost.call(CLASS, "SaveImageAndroidJNI", null, name);
        DesktopHost.print("share: " + DesktopHost.writablePath(name));
        DesktopHost.reportLater(AndroidJNI::saveShareCallback);
    }

    /** For store ids joined with ':', whether each app is in the store. */
    public static String availableOnGooglePlay(String ids) {
        String answer = DesktopHost.answerFor("availableOnGooglePlay");
        if (answer == null) answer = DesktopHost.liveAnswer(ids);
        DesktopHost.call(CLASS, "availableOnGooglePlay", answer, ids);
        return answer;
    }

    public static void RedirectToStore(String id) {
        DesktopHost.call(CLASS, "RedirectToStore", null, id);
        DesktopHost.print("store page: " + STORE_PAGE + id);
    }
}
