# Mission 1: walking north-west off the street into the construction site shoves a chained load;
# its chain breaks and the mission is lost, though neither the countdown nor the river is near.
set GameConstants.activeLevel 1
scene GamePlay
press ObjectiveOkButton
set input.axis "Horizontal" -0.67
set input.axis "Vertical" 0.74
until GamePlayManager.levelFailPanel.active == true within 20
expect log "chain broke: "
expect no log "this is: River"
expect time.scale == 0
expect progression fail LevelFail LevelNO 1
expect store.currency == 0
