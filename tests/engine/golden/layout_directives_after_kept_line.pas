unit DirectivesAfterKeptLine;

interface

implementation

initialization
  if ModuleIsLib then
  begin
    Name := GetName;
  end else
    Name := ParamStr(0);
  Locator := TFileLocator.Create;
  {$ifdef MSWINDOWS}
  IsUnicode := True;
  {$endif}
  for I := 0 to High(Handlers) do
  begin
    if Handlers[I] = nil then
      Handlers[I] := Default
    else
      Handlers[I].Init;
  end;
  {$ifdef DEBUG}
  Trace := True;
  {$endif}
end.
