unit LayoutPinnedRules;

interface

implementation

procedure Run;
begin
  try
    Load;
  // keep the file open
  finally
    Close;
  end;
  try
    if Busy then
      Wait
  { give up }
  finally
    Close;
  end;
  if Ready then
    begin
      Start;
    end else if Warm and
      Fed
    then
    begin
      Stop;
    end;
  X := if A then Call(procedure(a: Integer; b: Integer) begin end) else Bar;
  if C then Foo{$IFDEF X}(1){$ENDIF} else Bar;
end;

end.
