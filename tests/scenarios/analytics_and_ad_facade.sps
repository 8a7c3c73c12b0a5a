# Consent reaches the secondary ad network and starts analytics once per process; quitting
# records the scene the player left.

expect GameConstants.firstTimeCheck == false
call ZellAdHandler.initializeSDK false
expect GameConstants.firstTimeCheck == true
call ZellAdHandler.initializeSDK true
expect log "metadata \"gdpr\" set (consent=false)"
expect no log "metadata \"gdpr\" set (consent=true)"

call Analytics.LogLevelStart 3
expect progression start LevelStart LevelNO 3
call Analytics.LogScreen "Garage"
expect analytics "screenName:Garage"
call Analytics.LogEvent "GameExitted" "MainMenu" 1
expect analytics "GameExitted:MainMenu:1"

# The facade reaches the ad manager of the loading scene, which has nothing loaded yet: it
# shows nothing and asks for an interstitial instead; the medium rectangle stays hidden.
expect ads.primary.interstitial.loads == 0
call ZellAdHandler.showPauseInterstitial
expect log "No Interstital was Loaded"
expect ads.primary.interstitial.loads == 1
expect ads.primary.interstitial.shows == 0
call ZellAdHandler.showMREC
expect ads.primary.mrec.visible == false

restart
expect analytics "GameExitted:Boot:1"
expect GameConstants.firstTimeCheck == false
call ZellAdHandler.initializeSDK true
expect log "metadata \"gdpr\" set (consent=true)"
