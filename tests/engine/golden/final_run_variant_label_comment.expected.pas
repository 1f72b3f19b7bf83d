unit VariantLabelComment;

interface

type
  TAttachData = record
    case Integer of         {Flag in [0,1,2].}
    0, 1:                {Flag = 0.}
      (Count: Word;
        Data: TCharArray);
    2:  {Flag = 2.}
      (PipeHandle: THandle;
        SpoolName: string);
  end;

implementation

end.
