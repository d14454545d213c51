#!/usr/bin/env bash
# Prints a runner script that plays through every screen: the splash, the
# title screen (its figures, title, sun and switches) with its language popup,
# the category screen, and every animal of the play area in cartoon and video
# mode with the companions and its real sound, then the settings panel and
# the way back. Pictures are drawn at every step (screenshots), so
# every file the screens use is read.
echo 'wait 1.0'
echo 'screenshot splash.png'
echo 'wait 5.5'
echo 'screenshot main.png'
echo 'tap 105 160'          # the parrot
echo 'wait 1.5'
echo 'tap 900 250'          # the camel
echo 'wait 1.5'
echo 'tap 516 450'          # the title
echo 'wait 2.0'
echo 'tap 880 670'          # the sun
echo 'wait 1.5'
echo 'tap 150 698'          # the voice switch, off and on
echo 'wait 0.5'
echo 'screenshot voice_off.png'
echo 'tap 150 698'
echo 'wait 0.5'
echo 'tap 690 60'           # the music switch, off and on
echo 'wait 0.5'
echo 'screenshot music_off.png'
echo 'tap 690 60'
echo 'wait 0.5'
echo 'tap 50 698'           # the language popup
echo 'wait 1.0'
echo 'screenshot popup.png'
echo 'tap 605 198'          # English, as it was: the title screen is built anew
echo 'wait 3.5'
echo 'tap 505 130'          # play: to the category screen
echo 'wait 3.0'
echo 'screenshot category.png'
echo 'tap 969 373'          # next: through the loading overlay to the play area
echo 'wait 2.0'
echo 'screenshot hint.png'
echo 'tap 789 632'          # close the hint
echo 'wait 7.0'
for i in $(seq 14); do
  echo "screenshot cartoon_$i.png"
  echo 'tap 80 200'         # the girl and the boy
  echo 'wait 1.0'
  echo 'tap 930 200'
  echo 'wait 1.0'
  echo 'tap 213 455'        # video mode
  echo 'wait 1.0'
  echo "screenshot video_$i.png"
  echo 'tap 807 455'        # back to the figure
  echo 'wait 1.0'
  echo 'tap 512 198'        # the real sound
  echo 'wait 2.2'
  echo 'tap 807 571'        # next animal
  echo 'wait 7.0'
done
echo 'tap 60 720'           # the settings panel
echo 'wait 1.0'
echo 'screenshot panel.png'
echo 'key back'
echo 'wait 2.0'
echo 'key back'
echo 'wait 2.0'
