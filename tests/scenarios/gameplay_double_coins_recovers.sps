# The level-complete screen's double-coins video once the video loaded at start-up has expired:
# the first press tells the player there is none and loads a fresh one, the next press shows it
# and pays the mission's 300 coins a second time, once.
ads expiry 20
until scene == "MainMenu" within 12
press SkipButton
press PlayButton
advance 3.1
press SelectButton
frames 1
press LevelsButton
press ContinueButton
frames 1
press Mission1
until scene == "GamePlay" within 10
press ObjectiveOkButton
press MountButton
set input.axis "Vertical" 1
until object "ObjectiveBox".active == true within 5
press ObjectiveOkButton
set input.axis "Vertical" 1
until object "JewelleryShop".active == true within 5
set input.axis "Horizontal" 0.41
set input.axis "Vertical" 0.91
until GamePlayManager.levelCompletePanel.active == true within 8
set input.axis "Horizontal" 0
set input.axis "Vertical" 0
expect store.currency == 300
# the success interstitial closes first
advance 6
expect ads.primary.interstitial.closes == 2
expect ads.primary.rewarded.loads == 1
press DoubleBtn
advance 1
expect GamePlayManager.rewardText.text == "No Reward or No internet at the Moment"
expect ads.primary.rewarded.loads == 2
expect ads.primary.rewarded.shows == 0
expect store.currency == 300
press DoubleBtn
until store.currency == 600 within 8
expect ads.primary.rewarded.rewards == 1
advance 20
expect store.currency == 600
