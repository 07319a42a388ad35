# Makes the demo diskettes of the built-in definition in DIR/disk1 and DIR/disk2. Their
# self-extracting archives are scripted child programs (see the README).
# Usage: source scripts/demo_diskettes.sh; MakeDemoDiskettes DIR
MakeDemoDiskettes() {
  local demo="$1"
  mkdir -p "$demo/disk1" "$demo/disk2"
  cat > "$demo/disk1/FILES.EXE" <<'CHILD'
#!sim-child
say Extracting VELMORAN.EXE\r\n
make VELMORAN.EXE 48000
say Extracting VELMORAN.HLP\r\n
make VELMORAN.HLP 12000
say Replace existing files (Y/N)? 
ask
say \r\nExtracting README.TXT\r\n
make README.TXT 900
CHILD
  cat > "$demo/disk2/DRIVERS.EXE" <<'CHILD'
#!sim-child
say Extracting PRINTER.DRV\r\n
make PRINTER.DRV 6000
say Extracting SCREEN.DRV\r\n
make SCREEN.DRV 4000
CHILD
}
