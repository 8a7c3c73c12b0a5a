# Stored progress across a restart, a quit and the device settings a script can change.

expect store.currency == 0
expect store.currency exists == false
set store.currency 3000
set store.unlockedLevels 2
expect store.currency exists
advance 1
expect time.game == 1

# A restart quits (the store is saved) and starts a new process on the same data folder.
restart
expect scene == "Boot"
expect time.game == 0
expect store.currency == 3000
expect store.unlockedLevels == 2

# The device stays offline and the ad networks keep failing across restarts.
net off
ads primary no-fill
ads video skip
restart
ads reset
net on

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
