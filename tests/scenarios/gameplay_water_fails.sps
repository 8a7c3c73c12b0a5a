# Mission 1: riding east off the street into the river fails the mission at once, long before the
# countdown would.
set GameConstants.activeLevel 1
scene GamePlay
press ObjectiveOkButton
set input.axis "Horizontal" 1
until GamePlayManager.levelFailPanel.active == true within 15
expect log "other is: Rider1this is: River"
expect time.game < 15
expect time.scale == 0
expect progression fail LevelFail LevelNO 1
expect store.currency == 0
