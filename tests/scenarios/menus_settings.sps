# The settings panel: opened from the main menu and from the pause panel, its values kept in the
# data folder, and nothing stored before the player changes something.
scene MainMenu
advance 35
press SettingsButton
expect object "SettingsPanel".active == true
expect Slider#SoundSlider.value == 1
expect Slider#MusicSlider.value == 1
expect Text#MuteButton.text == "Sound: On"
expect Text#QualityButton.text == "Quality: High"
expect Text#InvertLookButton.text == "Invert Look: Off"
expect store.SettingsSoundVolume exists == false
expect store.SettingsQuality exists == false
# quality goes round high, low, medium
press QualityButton
expect store.SettingsQuality == 0
expect Text#QualityButton.text == "Quality: Low"
press QualityButton
expect Text#QualityButton.text == "Quality: Medium"
press MuteButton
expect store.SettingsMuted == 1
expect Text#MuteButton.text == "Sound: Off"
press InvertLookButton
expect store.SettingsInvertLook == 1
set Slider#SoundSlider.value 0.25
expect store.SettingsSoundVolume exists
expect store.SettingsMusicVolume exists == false
press CloseSettingsButton
expect object "SettingsPanel".active == false
# a later run shows what was kept
restart
scene MainMenu
advance 35
press SettingsButton
expect Slider#SoundSlider.value == 0.25
expect Text#MuteButton.text == "Sound: Off"
expect Text#QualityButton.text == "Quality: Medium"
expect Text#InvertLookButton.text == "Invert Look: On"
press CloseSettingsButton
# from the pause panel of a mission
set GameConstants.activeLevel 1
scene GamePlay
press ObjectiveOkButton
press PauseButton
press PauseSettingsButton
expect object "SettingsPanel".active == true
expect Text#InvertLookButton.text == "Invert Look: On"
press InvertLookButton
expect store.SettingsInvertLook == 0
press CloseSettingsButton
expect GamePlayManager.pausePanel.active == true
