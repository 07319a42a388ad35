@echo off
echo Playing
