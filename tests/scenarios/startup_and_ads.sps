# From the loading scene to the main menu: consent, both ad networks, the app-open ad at 8 s and
# the main menu at 10 s after the primary network's report; then the ads a menu can ask for.

expect scene == "Boot"
expect ads.primary.started == false
until ads.primary.started == true within 1
expect ads.consent.status == "OBTAINED"
expect ads.secondary.initialized == true
until ads.primary.app-open.shows == 1 within 9
expect time.game >= 8
expect scene == "Boot"
until scene == "MainMenu" within 3
expect time.game >= 10
expect log "Showing app open ad."

# The main menu's privacy component accepted the policy and started analytics.
expect store.ConsentSet == 1
expect GameConstants.policyPanelOn == true
expect ads.secondary.consent == true

# Seven seconds after the start: the interstitial, one banner (TwoBanners is clear) and the
# medium rectangle, which stays hidden until asked for.
expect ads.primary.banners == 1
expect ads.primary.banner.0.position == "top"
expect ads.primary.banner.0.visible == true
expect ads.primary.mrec.visible == false
call ZellAdHandler.showMREC
expect ads.primary.mrec.visible == true
call ZellAdHandler.hideMREC
expect ads.primary.mrec.visible == false
advance 5
call ZellAdHandler.showPauseInterstitial
expect ads.primary.interstitial.shows == 1
advance 5.1
expect ads.primary.interstitial.closes == 1
expect ads.primary.interstitial.loads == 2

# The next process finds consent settled: the primary start begins on the first frame.
restart
frames 1
expect ads.primary.starts == 1
expect ads.consent.gathers == 1

# A decline from an earlier run is kept when the main menu opens.
set store.ConsentSet 0
scene MainMenu
expect store.ConsentSet == 0
expect ads.secondary.consent == false
expect GameConstants.policyPanelOn == true

# The primary start failing again and again: the loading screen goes on by itself.
ads primary init-fail always
set store.ConsentSet 1
restart
until scene == "MainMenu" within 21
expect time.game >= 20
expect log "no word from the ad manager after 10 s"
expect ads.primary.app-open.loads == 0
expect ads.primary.starts >= 4

# Without a connection: no consent, no ads, the main menu 10 s later.
ads reset
net off
restart
until scene == "MainMenu" within 11
expect ads.consent.gathers == 0
expect ads.primary.app-open.loads == 0
