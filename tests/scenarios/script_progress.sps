# Stored progress across a restart, a quit and the device settings a script can change.

expect store.currency == 0
expect store.currency exists == false
set store.currency 3000
set store.unlockedLevels 2
advance 1
expect time.game == 1

# A restart quits (the store is saved) and starts a new process on the same data folder.
restart
expect scene == "Boot"
expect time.game == 0
expect store.currency == 3000
expect store.unlockedLevels == 2

# The device stays offline across a restart: the game asks the ad networks for nothing.
net off
restart
advance 12
expect scene == "MainMenu"
expect ads.primary.interstitial.loads == 0
expect ads.primary.app-open.shows == 0

# The ad networks keep failing across a restart, until they are reset.
net on
ads primary no-fill
ads video skip
restart
advance 12
expect ads.primary.interstitial.load-failures > 0
expect ads.primary.interstitial.loaded == 0
expect ads.primary.app-open.shows == 0
ads reset
restart
advance 12
expect ads.primary.interstitial.loaded > 0

# After a quit the state can still be checked; a restart brings the game back.
set store.currency 250
quit
expect store.currency == 250
restart
expect store.currency == 250
log clear
expect no log "Scene loaded: Boot"
scene Boot
expect log "Scene loaded: Boot"
