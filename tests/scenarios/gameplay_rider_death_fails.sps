# Mission 2: a rider who stands still in the market square is shot down by the two gangsters
# before the countdown ends, and his death fails the mission.
set GameConstants.activeLevel 2
scene GamePlay
expect GamePlayManager.player == object "Rider1"
expect object "Horse".active == false
expect GamePlayManager.enemyCounter.text == "0 / 2"
press ObjectiveOkButton
until EnemyAI#Gunman.playerDetected == true within 2
until EnemyAICrouch#Lookout.playerDetected == true within 2
advance 10
expect RiderController#Rider1.currentHealth < 60
expect GamePlayManager.levelFailPanel.active == false
until Animator#Rider1.bool "isDead" == true within 70
expect time.game < 79
expect GamePlayManager.levelFailPanel.active == true
expect progression fail LevelFail LevelNO 2
expect GameConstants.enemyDeadCount == 0
