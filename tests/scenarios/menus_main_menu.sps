# The main menu on a first and a later run: intro, back key, exit dialog
scene MainMenu
expect store.cutScene == 1
expect object "Cutscene".active == true
expect object "DailyRewardPanel".active == false
expect object "PrivacyPanel".active == false
advance 12.1
expect Animator#Walker1.trigger "isWalk" == 1
expect object "MuzzleFlash1".active == true
expect AudioSource#Footsteps1.isPlaying == false
advance 1.5
expect Animator#Shooter3.trigger "isShoot" == 1
advance 21
expect object "Cutscene".active == false
expect object "MenuCanvas".active == true
expect object "MenuCamera".active == true
expect object "DailyRewardPanel".active == true
expect AudioSource#Music.volume == 1
# the exit dialog, by button and by the back key
press ExitButton
expect object "ExitPanel".active == true
press NoButton
expect object "ExitPanel".active == false
# the back key opens it once the policy is accepted, not while the privacy panel is up
key escape
expect object "ExitPanel".active == true
press NoButton
press PrivacyButton
expect object "PrivacyPanel".active == true
key escape
expect object "ExitPanel".active == false
press DeclineButton
expect store.ConsentSet == 0
expect object "PrivacyPanel".active == false
key escape
expect object "ExitPanel".active == false
press PrivacyButton
press AcceptButton
expect store.ConsentSet == 1
key escape
expect object "ExitPanel".active == true
press NoButton
press RateButton
expect app.openedUrl == "https://store.example.com/details?id=com.example.saddlepatrol"
press MoreAppsButton
expect app.openedUrl == "https://store.example.com/developer?id=Example+Studio"
expect AudioSource#ButtonSound.playCount == 2
restart
scene MainMenu
expect object "Cutscene".active == false
expect object "MenuCanvas".active == true
# a later run leaves the music at its own volume
expect AudioSource#Music.volume == 0.6
press ExitButton
press YesButton
expect GameConstants.activeScene == 1
