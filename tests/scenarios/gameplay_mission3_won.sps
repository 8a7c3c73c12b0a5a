# Mission 3: mounted, the rider gallops north after the gangsters' car and rides into it; the
# car stops and the chase is won.
set GameConstants.activeLevel 3
scene GamePlay
press ObjectiveOkButton
press MountButton
set input.axis "Vertical" 1
until GamePlayManager.levelCompletePanel.active == true within 12
expect log "this is: CatchZone"
expect store.currency == 700
expect GamePlayManager.chaseSlider.value > 40
