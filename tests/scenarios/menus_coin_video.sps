# The coin dialog's video pays 200 coins once it has been watched to the end, and nothing when
# it is closed early or none can be shown.
until scene == "MainMenu" within 12
press SkipButton
press PlayButton
advance 3.1
press FreeCoinsButton
expect object "StoreDialog".active == true
expect object "Cars".active == false
expect CharacterSelection.dialogTxt.text == "Are you sure you want to watch Video AD to get 200 Coins !!"
press WatchVideoButton
until store.currency == 200 within 40
expect object "StoreDialog".active == false
expect object "Cars".active == true
advance 30
expect store.currency == 200
expect log count "rewarded video watched, 200 coins paid" == 1

# closed before its end: a video was shown and skipped, and nothing is paid
ads video skip
expect ads.primary.rewarded.shows == 1
expect ads.primary.rewarded.skips == 0
press FreeCoinsButton
press WatchVideoButton
advance 40
expect ads.primary.rewarded.shows == 2
expect ads.primary.rewarded.skips == 1
expect store.currency == 200
expect log count "rewarded video watched, 200 coins paid" == 1

# no video to show: the dialog says so
ads reset
ads primary no-fill
ads secondary off
restart
until scene == "MainMenu" within 12
press PlayButton
advance 3.1
press FreeCoinsButton
press WatchVideoButton
expect CharacterSelection.dialogTxt.text == "No video is available right now. Please try again later."
expect object "StoreDialog".active == true
expect store.currency == 200
