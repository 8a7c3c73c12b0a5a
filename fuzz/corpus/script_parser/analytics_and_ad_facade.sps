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

# The facade's ad requests find no ad manager yet and do nothing.
call ZellAdHandler.showPauseInterstitial
call ZellAdHandler.showMREC

restart
expect analytics "GameExitted:Boot:1"
expect GameConstants.firstTimeCheck == false
call ZellAdHandler.initializeSDK true
expect log "metadata \"gdpr\" set (consent=true)"
