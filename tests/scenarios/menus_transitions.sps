# Every way out of the menus, pressed as a player would
scene MainMenu
press SkipButton
# main menu -> mount selection: three seconds behind the loading overlay
press PlayButton
advance 2.9
expect scene == "MainMenu"
advance 0.2
expect scene == "VehicleSelection"
# the music plays on across scenes
expect AudioSource#Music.isPlaying == true
# back to the main menu at once; the intro is not shown again, the music is not doubled
press BackButton
frames 2
expect scene == "MainMenu"
expect object "Cutscene".active == false
expect object "MenuCanvas".active == true
expect AudioSource#Music.volume == 1
expect AudioSource#Music.playCount == 1
press PlayButton
advance 3.1
# mount selection -> level selection: three seconds behind the loading overlay
press LevelSelectionButton
expect object "LoadingPanel".active == true
advance 2.9
expect scene == "VehicleSelection"
advance 0.2
expect scene == "LevelSelection"
# level selection -> mount selection, then the main menu
press VehicleSelectionButton
frames 1
expect scene == "VehicleSelection"
press LevelSelectionButton
advance 3.1
press BackButton
frames 1
expect scene == "MainMenu"
press PlayButton
advance 3.1
# mount selection -> mode selection -> back to mount selection
press SelectButton
frames 1
expect scene == "ModeSelection"
press BackButton
expect object "LoadingPanel".active == true
frames 1
expect scene == "VehicleSelection"
# level selection's direct play button loads the gameplay scene at once
press LevelSelectionButton
advance 3.1
set GameConstants.activeLevel 4
press PlayButton
expect object "LoadingPanel".active == true
frames 1
expect scene == "GamePlay"
expect GameConstants.activeLevel == 4
