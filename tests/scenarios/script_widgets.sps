# The scenario language against the widget demo scene: reading and writing widgets, pressing
# buttons, waiting for timed events and the global clocks.

expect scene == "Boot"
expect time.game == 0
scene ScriptDemo
expect scene == "ScriptDemo"

# Widgets, by type and object name, and through the reference words.
expect Text.text == "Saddle Patrol"
expect Text#Title.active == true
expect Slider#Volume.value == 0.8
expect Slider#Volume.maxValue == 1
expect Image#HealthBar.fillAmount == 0.5
expect Image#HealthBar.fill == 0.5
expect Button#LockedButton.interactable == false
expect object "HiddenPanel".active == false
expect object "SecretButton".active == false
expect object "Title".text == "Saddle Patrol"
expect object "Volume".value >= 0.5

# Sliders and images keep their values in range.
set Slider#Volume.value 3
expect Slider#Volume.value == 1
set object "HealthBar".fill -1
expect Image#HealthBar.fill == 0
set object "Title".text "Mission 2"
expect Text.text == "Mission 2"

# The intro plays the music 1.5 s into the scene; the clip lasts 2 s.
expect AudioSource#Music.isPlaying == false
expect AudioSource#Jingle.isPlaying == true
until AudioSource#Music.isPlaying == true within 3
expect time.game >= 1.5
expect time.game < 1.6
until AudioSource#Music.isPlaying == false within 2.5
expect AudioSource#Music.playCount == 1

# Buttons, as a player presses them.
press PlayButton
expect AudioSource#Music.isPlaying == true
expect AudioSource#Music.playCount == 2
press StopButton
expect AudioSource#Music.isPlaying == false
set object "HiddenPanel".active true
press SecretButton
expect AudioSource#Music.playCount == 3
call AudioSource#Music.Stop
expect AudioSource#Music.isPlaying == false

# A frozen clock holds timed events back; real frames still run.
scene ScriptDemo
set time.scale 0
advance 5
expect AudioSource#Music.playCount == 0
set time.scale 2
advance 1
expect AudioSource#Music.isPlaying == true
frames 3
# A scene with no use for Esc is left as it was by it.
key escape
expect scene == "ScriptDemo"
expect AudioSource#Music.isPlaying == true

set audio.paused true
expect audio.paused == true
expect log "Scene loaded: ScriptDemo"
expect no log "Scene refused"
