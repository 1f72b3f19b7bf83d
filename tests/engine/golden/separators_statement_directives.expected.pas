unit SepDir;

interface

implementation

procedure Run;
var
  I: Integer;
begin
  I := 0;


  {$IFDEF DEBUG}


  WriteLn(I);


  {$ENDIF}


  I := 1;


  {$IFDEF TRACE}


  Trace(I);


  {$ENDIF}


  I := 2;
end;

end.
