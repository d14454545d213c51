package com.quorvin.engine;

/** The engine's activity, which the app's activity extends. */
public class EngineActivity {
    private static final String CLASS = "com/quorvin/engine/EngineActivity";

    /** A full-screen advertisement, if one is ready; nobody waits for it. */
    public static void showInterstitialAd() {
        DesktopHost.call(CLASS, "showInterstitialAd", null);
    }
}
