# Endless opens once five missions are unlocked and starts the current mission
scene MainMenu
press SkipButton
set store.unlockedLevels 4
scene ModeSelection
expect ModeSelection.endlesMode.interactable == false
expect object "EndlessLock".active == true
set store.unlockedLevels 5
scene ModeSelection
expect ModeSelection.endlesMode.interactable == true
expect object "EndlessLock".active == false
press EndlessButton
expect GameConstants.activeMode == 2
expect object "PlayButton".active == true
expect object "ContinueButton".active == false
press LevelsButton
expect object "ContinueButton".active == true
press EndlessButton
press PlayButton
expect object "LoadingPanel".active == true
frames 1
expect scene == "GamePlay"
expect GameConstants.activeMode == 2
expect GameConstants.activeLevel == 1
