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

# The facade reaches the ad manager of the loading scene, which has nothing loaded yet.
call ZellAdHandler.showPauseInterstitial
call ZellAdHandler.showMREC

restart
expect analytics "GameExitted:Boot:1"
expect GameConstants.firstTimeCheck == false
call ZellAdHandler.initializeSDK true
expect log "metadata \"gdpr\" set (consent=true)"
