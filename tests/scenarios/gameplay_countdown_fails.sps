# Mission 1 on the real gameplay scene, left alone: the countdown runs out at one second left and
# the failed screen offers the skip, which unlocks and loads mission 2.
set store.unlockedLevels 1
set GameConstants.activeLevel 1
scene GamePlay
expect object "Mission1".active == true
expect object "Mission2".active == false
expect Timer.text.text == "1:20"
expect time.scale == 0
press ObjectiveOkButton
expect time.scale == 1
expect object "HeroCanvas".active == true
advance 78.9
expect GamePlayManager.levelFailPanel.active == false
until GamePlayManager.levelFailPanel.active == true within 0.3
expect time.scale == 0
expect progression fail LevelFail LevelNO 1
expect store.currency == 0
expect object "SkipBtn".active == true
expect object "NextBtn".active == false
# The failure interstitial closes after five seconds; then the skip video plays to its end.
until ads.primary.interstitial.closes == 1 within 6
press SkipBtn
until store.unlockedLevels == 2 within 6
expect object "LoadingPanel".active == true
until object "Mission2".active == true within 4
expect object "Mission2".active == true
expect GamePlayManager.dialogScript.dialogText.text == "Excute 2 Gangsters!!"
expect store.currency == 0
