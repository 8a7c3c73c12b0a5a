# Mission 2 on the small gameplay test scene: two kills pay 500 coins and unlock mission 3.
set store.unlockedLevels 2
set GameConstants.activeLevel 2
scene MissionPlay
expect GamePlayManager.enemyCounter.text == "0 / 2"
expect time.scale == 0
expect GamePlayManager.dialogScript.dialogText.text == "Excute 2 Gangsters!!"
call DialogScript.hideObjBox
expect time.scale == 1
set GameConstants.enemyDeadCount 2
advance 2.1
expect store.currency == 500
expect store.unlockedLevels == 3
expect GameConstants.activeLevel == 3
expect GamePlayManager.levelCompletePanel.active == true
expect time.scale == 0
expect progression start LevelStart LevelNO 2
expect progression complete LevelComplete LevelNO 2
# A second completion path pays nothing more.
call GamePlayManager.LevelComplete
expect store.currency == 500
expect GameConstants.activeLevel == 3
