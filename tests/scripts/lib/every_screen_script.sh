#!/usr/bin/env bash
# Prints a runner script that plays through every screen: the splash, the
# title screen with its popup, the category screen, and every animal of the
# play area in cartoon and video mode with its real sound, then the settings
# panel and the way back. Pictures are drawn at every step (screenshots), so
# every file the screens use is read.
echo 'wait 1.0'
echo 'screenshot splash.png'
echo 'wait 5.5'
echo 'screenshot main.png'
echo 'tap 105 160'          # the language popup
echo 'wait 1.0'
echo 'screenshot popup.png'
echo 'key back'
echo 'wait 1.0'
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
