# Mission 4's countdown starts at 1:30 and fails the mission with one second left.
set GameConstants.activeLevel 4
scene MissionPlay
expect Timer.text.text == "1:30"
call DialogScript.hideObjBox
advance 1
expect Timer.text.text == "1:29"
advance 87.9
expect GamePlayManager.levelFailPanel.active == false
advance 0.2
until GamePlayManager.levelFailPanel.active == true within 1
expect time.scale == 0
expect progression fail LevelFail LevelNO 4
expect store.currency == 0
