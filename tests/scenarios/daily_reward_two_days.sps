# Daily rewards on the main menu: day 1 on a fresh install, nothing the same day, day 2 a day later.
set clock.utc "2026-12-24T09:00:00+00:00"
until scene == "MainMenu" within 15
# The intro plays on a fresh install; the window comes up when it is skipped.
expect object "DailyRewardPanel".active == false
press SkipButton
expect object "RewardsCanvas".active == true
expect Text#StatusText.text == "You can claim your reward!"
expect DailyRewardTile#Day1.dayText.text == "Day 1"
until Button#ClaimButton.interactable == true within 2
press ClaimButton
expect store.currency == 100
expect store.LastReward == 1
expect Text#MessageText.text == "You got 100 coins!"
expect object "RewardsCanvas".active == true
press CloseRewardsButton
expect object "RewardsCanvas".active == false

# Back later the same day: the window stays hidden and counts down behind the menu.
restart
until scene == "MainMenu" within 15
expect object "DailyRewardPanel".active == true
expect object "RewardsCanvas".active == false
expect DailyRewardsWindow.readyToClaim == false
expect Button#ClaimButton.interactable == false

# A day later the menu opens on day 2.
advance clock 24
restart
until scene == "MainMenu" within 15
expect object "RewardsCanvas".active == true
expect DailyRewardTile#Day1.claimedMark.active == true
expect DailyRewardTile#Day2.dueMark.active == true
until Button#ClaimButton.interactable == true within 2
press ClaimButton
expect store.currency == 300
expect store.LastReward == 2
expect Text#MessageText.text == "You got 200 coins!"
expect no log "Scene refused"
