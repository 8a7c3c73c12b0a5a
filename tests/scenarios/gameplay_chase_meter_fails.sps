# Mission 3: the gangsters' car keeps circling while the rider waits; the chase meter drains to
# empty and the chase is lost three seconds later. The countdown is hidden and never fails it.
set GameConstants.activeLevel 3
scene GamePlay
expect GamePlayManager.chaseSlider.active == true
expect GamePlayManager.time.active == false
expect GamePlayManager.enemyCounterPanel.active == false
expect GamePlayManager.chaseSlider.value > 59.9
press ObjectiveOkButton
advance 60
expect GamePlayManager.chaseSlider.value < 31
expect object "GangsterCar".position != [0, 0, 270]
advance 59
expect GamePlayManager.levelFailPanel.active == false
until GamePlayManager.chaseSlider.value == 0 within 2
advance 2.9
expect GamePlayManager.levelFailPanel.active == false
until GamePlayManager.levelFailPanel.active == true within 0.3
expect log "The chase is lost"
expect progression fail LevelFail LevelNO 3
