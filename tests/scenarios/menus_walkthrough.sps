# From the loading scene to mission 1 by pressing buttons only
expect scene == "Boot"
until scene == "MainMenu" within 12
expect store.unlockedLevels == 1
expect store.currency == 0
expect object "Cutscene".active == true
expect object "MenuCanvas".active == false
expect AudioSource#Music.volume == 0.15
advance 1
press SkipButton
expect object "Cutscene".active == false
expect object "MenuCanvas".active == true
expect AudioSource#Music.volume == 1
expect MainMenu.cash.text == "0"
set store.currency 3000
frames 1
expect MainMenu.cash.text == "3,000"
press PlayButton
expect object "LoadingPanel".active == true
expect ads.primary.mrec.visible == true
advance 3.1
expect scene == "VehicleSelection"
expect ads.primary.mrec.visible == false
expect ads.primary.interstitial.shows == 0
expect CharacterSelection.priceLabelText.text == "Unlocked"
press NextButton
expect FreeLookCameraRig.target == object "Horse2"
expect CharacterSelection.priceLabelText.text == "3,000"
expect object "LockIcon".active == true
press UnlockButton
expect store.currency == 0
expect store.car2 == 1
expect object "CongratulationsPanel".active == true
press CongratulationsOkButton
press SelectButton
frames 1
expect scene == "ModeSelection"
expect GameConstants.activeCharacter == 2
expect ModeSelection.endlesMode.interactable == false
press LevelsButton
press ContinueButton
frames 1
expect scene == "LevelSelection"
expect object "Lock1".active == false
expect object "Lock2".active == true
press Mission2
expect object "LockedMessage".active == true
expect LevelSelection.lockedMessage.text == "Complete mission 1 first"
press Mission1
expect object "LoadingPanel".active == true
expect GameConstants.activeLevel == 1
expect ads.primary.mrec.visible == true
# the interstitial at 1.5 s; the background load at 3 s fills the slider before the scene changes
advance 1.45
expect ads.primary.interstitial.shows == 0
advance 0.1
expect ads.primary.interstitial.shows == 1
advance 1.45
expect scene == "LevelSelection"
until LevelSelection.loadslider.value == 1 within 1
expect scene == "LevelSelection"
until scene == "GamePlay" within 1
expect ads.primary.mrec.visible == false
expect object "Controller".active == true
