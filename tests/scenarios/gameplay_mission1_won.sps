# Mission 1 played with the stick and the mount button: in the saddle past the stable gate, the
# checkpoint and the barrier pole to the jewellery shop.
set store.unlockedLevels 1
set GameConstants.activeLevel 1
scene GamePlay
expect object "Horse".position == [2.5, 0, 0]
press ObjectiveOkButton
press MountButton
expect Animator#Rider1.bool "Mount" == true
set input.axis "Vertical" 1
until object "ObjectiveBox".active == true within 5
expect GamePlayManager.dialogScript.dialogText.text == "Ride Horse And Go to Jewellery Shop !!"
expect object "Checkpoint".active == true
press ObjectiveOkButton
expect object "HorseCanvas".active == true
set input.axis "Vertical" 1
until object "JewelleryShop".active == true within 5
expect Animator#BarrierPole.bool "goUp" == true
set input.axis "Horizontal" 0.41
set input.axis "Vertical" 0.91
until GamePlayManager.levelCompletePanel.active == true within 8
expect time.game < 20
expect store.currency == 300
expect store.unlockedLevels == 2
expect GameConstants.activeLevel == 2
expect object "NextBtn".active == true
expect object "SkipBtn".active == false
